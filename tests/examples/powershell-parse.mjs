// The PowerShell examples as a PowerShell grammar reads them: tree-sitter's
// grammar for PowerShell (npm's tree-sitter-powershell, through
// web-tree-sitter), installed by scripts/setup.sh into MODULES. A file that
// does not parse is named with the line and column of each part that does
// not, and the status is 1. Nothing here runs PowerShell, which these
// machines do not have.
//
//   node --no-wasm-tier-up --no-wasm-dynamic-tiering powershell-parse.mjs MODULES FILE...
//
// (Without those two switches node spends seconds optimising the grammar's
// code after the work is done.)
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const [modules, ...files] = process.argv.slice(2);
const require = createRequire(`${modules}/node_modules/`);
const { Parser, Language } = require('web-tree-sitter');

await Parser.init();
const parser = new Parser();
parser.setLanguage(await Language.load(
    require.resolve('tree-sitter-powershell/tree-sitter-powershell.wasm')));

let failed = 0;
for (const file of files) {
  const root = parser.parse(readFileSync(file, 'utf8')).rootNode;
  if (!root.hasError) {
    console.log(`ok: ${file}`);
    continue;
  }
  failed++;
  // Down into every part that holds an error, to name each one.
  const cursor = root.walk();
  for (;;) {
    const node = cursor.currentNode;
    if (node.isError || node.isMissing) {
      const where = `${file}:${node.startPosition.row + 1}:${node.startPosition.column + 1}`;
      console.log(`${where}: ${node.isMissing ? `missing ${node.type}` : 'does not parse'}`);
    }
    if (node.hasError && cursor.gotoFirstChild()) continue;
    while (!cursor.gotoNextSibling()) {
      if (!cursor.gotoParent()) break;
    }
    if (cursor.currentNode.equals(root)) break;
  }
}
process.exit(failed ? 1 : 0);
