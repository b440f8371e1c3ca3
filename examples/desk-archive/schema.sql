-- Written by make-schema-sql.mjs from schema.json: change that file, then
--   node make-schema-sql.mjs > schema.sql
-- docs/jsonl-schema.md says what each member holds.

-- report-dump's JSON Lines as they are: one row per line, each member with
-- its one type. A line that is not JSON, or a member whose value does not
-- have its type, stops the load with the line's place.
CREATE OR REPLACE MACRO report_lines(files) AS TABLE
SELECT * FROM read_json(files, format = 'newline_delimited', records = true,
  maximum_object_size = 33554432,
  columns = {
    "file": 'VARCHAR',
    "computer": 'VARCHAR',
    "checked_at": 'TIMESTAMP',
    "report": 'INTEGER',
    "result": 'VARCHAR',
    "reason": 'VARCHAR',
    "partial": 'VARCHAR',
    "may_be_cut": 'VARCHAR',
    "quoted": 'VARCHAR',
    "read_as": 'VARCHAR[]',
    "wrapped_at": 'INTEGER',
    "lines_around_quote": 'INTEGER',
    "version": 'VARCHAR',
    "directx_version": 'INTEGER',
    "debug_levels": 'VARCHAR[]',
    "input_devices": 'VARCHAR[]',
    "directshow_filters": 'VARCHAR[]',
    "video_compressors": 'VARCHAR[]',
    "audio_compressors": 'VARCHAR[]',
    "system": 'MAP(VARCHAR, VARCHAR)',
    "notes": 'MAP(VARCHAR, VARCHAR)',
    "display_devices": 'JSON[]',
    "sound_devices": 'JSON[]',
    "sound_capture_devices": 'JSON[]',
    "video_capture_devices": 'JSON[]',
    "directinput_devices": 'JSON[]',
    "usb_devices": 'JSON[]',
    "drives": 'JSON[]',
    "system_devices": 'JSON[]',
    "directshow_categories": 'STRUCT(category VARCHAR, entries STRUCT("name" VARCHAR, fields VARCHAR[])[])[]',
    "error_reports": 'JSON[]',
    "report_time": 'TIMESTAMP',
    "memory_mb": 'BIGINT',
    "findings": 'STRUCT("key" VARCHAR, "level" VARCHAR, about VARCHAR, says VARCHAR)[]',
    "code_page": 'VARCHAR',
    "code_page_from": 'VARCHAR'
  });

-- One row per report: each object of a device section a struct of the keys
-- of our own, typed, and "labels", the report's labels as a map (labels
-- that differ only in case, "Cab Id" and "Cab ID", are two keys of it).
CREATE OR REPLACE MACRO reports_of(files) AS TABLE
SELECT
  "file" AS "file",
  "computer" AS "computer",
  "checked_at" AS "checked_at",
  "report" AS "report",
  "result" AS "result",
  "reason" AS "reason",
  "partial" AS "partial",
  "may_be_cut" AS "may_be_cut",
  "quoted" AS "quoted",
  "read_as" AS "read_as",
  "wrapped_at" AS "wrapped_at",
  "lines_around_quote" AS "lines_around_quote",
  "version" AS "version",
  "directx_version" AS "directx_version",
  "debug_levels" AS "debug_levels",
  "input_devices" AS "input_devices",
  "directshow_filters" AS "directshow_filters",
  "video_compressors" AS "video_compressors",
  "audio_compressors" AS "audio_compressors",
  "system" AS "system",
  "notes" AS "notes",
  list_transform("display_devices", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      "driver_version" := CAST(json_extract_string(d, '$.driver_version') AS VARCHAR),
      "dedicated_memory_mb" := CAST(json_extract_string(d, '$.dedicated_memory_mb') AS BIGINT),
      "vendor_id" := CAST(json_extract_string(d, '$.vendor_id') AS BIGINT),
      "device_id" := CAST(json_extract_string(d, '$.device_id') AS BIGINT),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date', 'driver_version', 'dedicated_memory_mb', 'vendor_id', 'device_id'))))) AS "display_devices",
  list_transform("sound_devices", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date'))))) AS "sound_devices",
  list_transform("sound_capture_devices", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date'))))) AS "sound_capture_devices",
  list_transform("video_capture_devices", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date'))))) AS "video_capture_devices",
  list_transform("directinput_devices", d -> struct_pack(
      labels := CAST(d AS MAP(VARCHAR, VARCHAR)))) AS "directinput_devices",
  list_transform("usb_devices", d -> struct_pack(
      "name" := CAST(json_extract_string(d, '$.name') AS VARCHAR),
      "depth" := CAST(json_extract_string(d, '$.depth') AS INTEGER),
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('name', 'depth', 'driver_date'))))) AS "usb_devices",
  list_transform("drives", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      "free_space_gb" := CAST(json_extract_string(d, '$.free_space_gb') AS DOUBLE),
      "total_space_gb" := CAST(json_extract_string(d, '$.total_space_gb') AS DOUBLE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date', 'free_space_gb', 'total_space_gb'))))) AS "drives",
  list_transform("system_devices", d -> struct_pack(
      "driver_date" := CAST(json_extract_string(d, '$.driver_date') AS DATE),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('driver_date'))))) AS "system_devices",
  "directshow_categories" AS "directshow_categories",
  list_transform("error_reports", d -> struct_pack(
      "record" := CAST(json_extract_string(d, '$.record') AS VARCHAR),
      "event" := CAST(json_extract_string(d, '$.event') AS VARCHAR),
      "type" := CAST(json_extract_string(d, '$.type') AS VARCHAR),
      "kind" := CAST(json_extract_string(d, '$.kind') AS VARCHAR),
      "p" := CAST(json_extract(d, '$.p') AS VARCHAR[]),
      "parameters" := CAST(json_extract(d, '$.parameters') AS MAP(VARCHAR, VARCHAR)),
      labels := map_from_entries(list_filter(map_entries(CAST(d AS MAP(VARCHAR, VARCHAR))), e -> e.key NOT IN ('record', 'event', 'type', 'kind', 'p', 'parameters'))))) AS "error_reports",
  "report_time" AS "report_time",
  "memory_mb" AS "memory_mb",
  "findings" AS "findings",
  "code_page" AS "code_page",
  "code_page_from" AS "code_page_from"
FROM report_lines(files);
