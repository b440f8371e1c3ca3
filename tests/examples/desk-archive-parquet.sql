-- What the Parquet export holds: its rows, and how many of its columns'
-- names are not unique without case (the structs' names are schema.json's
-- keys of our own and "labels", which the test holds to the same).
SELECT (SELECT count(*) FROM 'reports.parquet'),
       (SELECT count(*) - count(DISTINCT lower(column_name))
        FROM (DESCRIBE SELECT * FROM 'reports.parquet'));
