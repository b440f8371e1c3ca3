// Writes schema.sql from schema.json, the one place where the JSON Lines'
// members and their types are listed:
//
//   node make-schema-sql.mjs > schema.sql
//
// schema.sql defines two DuckDB table macros: report_lines(files), the lines
// as they are, each member read with its one type (never detected, never
// with errors ignored), and reports_of(files), one row per report in which
// every device is a struct of the keys of our own, typed, and its labels as
// a map, as report-dump writes them.
import { readFileSync } from 'node:fs';

const schema = JSON.parse(readFileSync(new URL('schema.json', import.meta.url), 'utf8'));
const quote = (name) => `"${name.replaceAll('"', '""')}"`;
const text = (value) => `'${value.replaceAll("'", "''")}'`;

// How a member is read from the line: a device section as JSON, each of its
// objects turned into a struct below.
const loadType = (member) => (member.type === 'objects' ? 'JSON[]' : member.sql);

// One object of a device section: its keys of our own, each with its type,
// then `labels`, every other member as text.
function deviceStruct(member) {
  const fields = member.own.map((own) => {
    const path = text(`$.${own.key}`);
    const value =
      own.type === 'strings' || own.type === 'labels'
        ? `CAST(json_extract(d, ${path}) AS ${own.sql})`
        : `CAST(json_extract_string(d, ${path}) AS ${own.sql})`;
    return `${quote(own.key)} := ${value}`;
  });
  const ownKeys = member.own.map((own) => text(own.key)).join(', ');
  const entries = 'map_entries(CAST(d AS MAP(VARCHAR, VARCHAR)))';
  const labels = member.own.length
    ? `map_from_entries(list_filter(${entries}, e -> e.key NOT IN (${ownKeys})))`
    : 'CAST(d AS MAP(VARCHAR, VARCHAR))';
  fields.push(`labels := ${labels}`);
  return `list_transform(${quote(member.key)}, d -> struct_pack(\n      ${fields.join(',\n      ')}))`;
}

const columns = schema.members.map((m) => `    ${quote(m.key)}: ${text(loadType(m))}`).join(',\n');
const selected = schema.members
  .map((m) => `  ${m.type === 'objects' ? deviceStruct(m) : quote(m.key)} AS ${quote(m.key)}`)
  .join(',\n');

process.stdout.write(`-- Written by make-schema-sql.mjs from schema.json: change that file, then
--   node make-schema-sql.mjs > schema.sql
-- docs/jsonl-schema.md says what each member holds.

-- report-dump's JSON Lines as they are: one row per line, each member with
-- its one type. A line that is not JSON, or a member whose value does not
-- have its type, stops the load with the line's place.
CREATE OR REPLACE MACRO report_lines(files) AS TABLE
SELECT * FROM read_json(files, format = 'newline_delimited', records = true,
  maximum_object_size = 33554432,
  columns = {
${columns}
  });

-- One row per report: each object of a device section a struct of the keys
-- of our own, typed, and "labels", the report's labels as a map (labels
-- that differ only in case, "Cab Id" and "Cab ID", are two keys of it).
CREATE OR REPLACE MACRO reports_of(files) AS TABLE
SELECT
${selected}
FROM report_lines(files);
`);
