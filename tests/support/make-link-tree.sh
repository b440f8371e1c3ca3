#!/bin/sh
# Makes, afresh, a folder holding a link to a folder beside it, for the test
# that removing the first leaves the second alone. Made here because Wine
# makes no links of its own.
#
#   make-link-tree.sh DIR
#     DIR/tree/own.txt, DIR/tree/sub/own.txt, DIR/tree/link -> ../outside
#     DIR/outside/keep.txt
set -eu
dir=${1:?usage: make-link-tree.sh DIR}
rm -rf "$dir"
mkdir -p "$dir/tree/sub" "$dir/outside"
echo own >"$dir/tree/own.txt"
echo own >"$dir/tree/sub/own.txt"
echo keep >"$dir/outside/keep.txt"
ln -s ../outside "$dir/tree/link"
