#!/usr/bin/env bash
# Prints which Windows build the tests can run here: "windows" (32-bit, under
# 32-bit Wine) when this machine can execute 32-bit code, else "windows64"
# (the same sources built for 64-bit Windows, under 64-bit Wine). Some
# kernels boot with 32-bit emulation turned off, and then no 32-bit Wine runs.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo windows
else
  echo windows64
fi
