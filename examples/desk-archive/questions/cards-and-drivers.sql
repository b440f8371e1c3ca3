-- Which cards and drivers: every display device of every report, its file,
-- card, driver version and driver date (where the report settles it).
-- The README's jq line for the same question gives the same lines.
SELECT file, card_name, driver_version_written, coalesce(CAST(driver_date AS VARCHAR), '')
FROM display_devices
ORDER BY file, report, device;
