-- The desk's archive in DuckDB: report-dump's JSON Lines loaded with the
-- published schema (schema.sql, run before this file), two views that
-- flatten the display devices and the error reports, and a check that
-- every report dumped is there once. With the runner of this folder:
--
--   node run-sql.mjs --db archive.duckdb --set lines='out/*.jsonl' \
--       --set lists='out/*.files' schema.sql reports.sql
--
-- "lines" names the JSON Lines (a path, a glob or a list), "lists" the
-- lists of the files that were dumped, as dump.sh writes them beside each
-- batch (names ended by NUL).

-- One row per report, every member typed (docs/jsonl-schema.md).
CREATE OR REPLACE TABLE reports AS SELECT * FROM reports_of(getvariable('lines'));

-- One row per display device: its report, its place in the report (from
-- 1), the labels a desk asks first, and the keys of our own, typed.
CREATE OR REPLACE VIEW display_devices AS
SELECT file, report, device, report_time,
       d.labels['Card name'] AS card_name,
       d.labels['Manufacturer'] AS manufacturer,
       d.labels['Driver Version'] AS driver_version_written,
       d.driver_version, d.driver_date, d.dedicated_memory_mb, d.vendor_id, d.device_id,
       d.labels
FROM (SELECT file, coalesce(report, 1) AS report, report_time,
             unnest(generate_series(1, len(display_devices))) AS device,
             unnest(display_devices) AS d
      FROM reports);

-- One row per error report (WER0 to WER9, "No Data" ones too): the keys an
-- engine should use, the same in every language (event, kind, p, and the
-- parameters by name where the event's signature is known), and the
-- record's own lines in the machine's language as a map.
CREATE OR REPLACE VIEW error_reports AS
SELECT file, report, e.record, e.event, e."type", e.kind, e.p, e.parameters,
       e.parameters['application'] AS application,
       e.parameters['module'] AS module,
       e.parameters['exception_code'] AS exception_code,
       e.labels
FROM (SELECT file, coalesce(report, 1) AS report, unnest(error_reports) AS e FROM reports);

-- Every report once: as many rows as (file, report) pairs, every file that
-- a batch listed read, no file that none listed, and the reports of a file
-- numbered without a gap. Stops with what is wrong, or says "ok".
WITH pairs AS (
  SELECT file, coalesce(report, 1) AS report, count(*) AS times FROM reports GROUP BY ALL),
listed AS (
  SELECT DISTINCT name AS file
  FROM (SELECT unnest(string_split(content, chr(0))) AS name
        FROM read_text(getvariable('lists')))
  WHERE name <> ''),
counted AS (
  SELECT
    (SELECT count(*) FROM reports) AS lines,
    (SELECT count(*) FROM pairs) AS reports,
    (SELECT count(*) FROM pairs WHERE times > 1) AS doubled,
    (SELECT count(*) FROM listed) AS files_listed,
    (SELECT count(*) FROM listed ANTI JOIN pairs USING (file)) AS files_lost,
    (SELECT count(DISTINCT file) FROM pairs ANTI JOIN listed USING (file)) AS files_not_listed,
    (SELECT count(*) FROM (SELECT file FROM pairs GROUP BY file
                           HAVING max(report) <> count(*))) AS files_with_a_gap)
SELECT CASE
         WHEN lines <> reports OR doubled > 0 OR files_lost > 0 OR files_not_listed > 0
              OR files_with_a_gap > 0
         THEN error(printf('the archive does not hold every report once: %d lines for %d '
                           || '(file, report) pairs, %d pairs doubled, %d of %d files listed '
                           || 'not read, %d read but not listed, %d with a report missing',
                           lines, reports, doubled, files_lost, files_listed, files_not_listed,
                           files_with_a_gap))
         ELSE 'ok'
       END AS "check",
       lines, files_listed
FROM counted;
