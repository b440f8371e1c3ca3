-- The archive as one Parquet file, for Spark, Trino, ClickHouse or
-- BigQuery (docs/jsonl-schema.md, "Larger engines"): run after
-- reports.sql, in the folder the file is to be written to. Row groups of
-- 2,048 reports: DuckDB's default of 122,880 rows would hold several GB
-- of reports in memory at once.
COPY (SELECT * FROM reports)
TO 'reports.parquet' (FORMAT parquet, COMPRESSION zstd, ROW_GROUP_SIZE 2048);
