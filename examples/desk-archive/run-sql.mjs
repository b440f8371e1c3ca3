// Runs SQL files in DuckDB, one after another on one database, and prints
// what the last statement of each file gives as tab-separated lines, as
// jq's @tsv writes them (a tab, a line end, a backslash as \t, \n, \\; a
// NULL as nothing).
//
//   node run-sql.mjs [--db FILE] [--modules DIR] [--threads N] [--memory-limit SIZE]
//                    [--set NAME=VALUE]... [--no-header] FILE.sql...
//
// --db keeps the database in FILE (default: in memory). --set NAME=VALUE
// sets a DuckDB variable that the files read with getvariable('NAME')
// (reports.sql reads "lines", the JSON Lines to load, and "lists", the
// lists of the files that were dumped). --modules names the node_modules
// folder that holds @duckdb/node-api, where node would not find it from
// here or from the current folder. DuckDB installs and loads no extension
// from the network: JSON and Parquet are built into the package.
// Exit status 0, or 1 with DuckDB's message on standard error.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

function usage(message) {
  process.stderr.write(`run-sql: ${message}\n`);
  process.exit(2);
}

const options = { db: ':memory:', modules: null, set: [], header: true, files: [], config: {} };
const args = process.argv.slice(2);
for (let i = 0; i < args.length; ++i) {
  const arg = args[i];
  const value = () => (i + 1 < args.length ? args[++i] : usage(`${arg} needs a value`));
  if (arg === '--db') options.db = value();
  else if (arg === '--modules') options.modules = value();
  else if (arg === '--threads') options.config.threads = value();
  else if (arg === '--memory-limit') options.config.memory_limit = value();
  else if (arg === '--set') {
    const pair = value();
    const equals = pair.indexOf('=');
    if (equals <= 0) usage(`--set wants NAME=VALUE, not ${pair}`);
    options.set.push([pair.slice(0, equals), pair.slice(equals + 1)]);
  } else if (arg === '--no-header') options.header = false;
  else if (arg.startsWith('--')) usage(`unknown option ${arg}`);
  else options.files.push(arg);
}
if (options.files.length === 0) usage('no SQL file');

function loadDuckDB() {
  const places = options.modules
    ? [path.resolve(options.modules)]
    : [process.cwd(), path.dirname(new URL(import.meta.url).pathname)];
  const require = createRequire(path.join(process.cwd(), 'run-sql.cjs'));
  try {
    return require(require.resolve('@duckdb/node-api', { paths: places }));
  } catch (error) {
    usage(`@duckdb/node-api is not installed where node looks (${places.join(', ')}): ${error.message}`);
  }
}

const tsv = (value) =>
  value === null || value === undefined
    ? ''
    : String(typeof value === 'object' ? JSON.stringify(value) : value)
        .replaceAll('\\', '\\\\')
        .replaceAll('\t', '\\t')
        .replaceAll('\n', '\\n')
        .replaceAll('\r', '\\r');

const { DuckDBInstance, StatementType } = loadDuckDB();
const instance = await DuckDBInstance.create(options.db, {
  ...options.config,
  autoinstall_known_extensions: 'false',
  autoload_known_extensions: 'false',
});
const connection = await instance.connect();
try {
  for (const [name, value] of options.set) {
    await connection.run(`SET VARIABLE ${name} = ${`'${value.replaceAll("'", "''")}'`}`);
  }
  for (const file of options.files) {
    const statements = await connection.extractStatements(readFileSync(file, 'utf8'));
    let result = null;
    for (let i = 0; i < statements.count; ++i) {
      const prepared = await statements.prepare(i);
      const answers = prepared.statementType === StatementType.SELECT;
      result = await prepared.runAndReadAll();
      if (!answers) result = null;
    }
    if (!result) continue;
    const rows = result.getRowsJson();
    if (options.header) process.stdout.write(result.columnNames().join('\t') + '\n');
    for (const row of rows) process.stdout.write(row.map(tsv).join('\t') + '\n');
  }
} catch (error) {
  process.stderr.write(`run-sql: ${error.message}\n`);
  process.exitCode = 1;
} finally {
  connection.closeSync();
}
