-- Which machines have a display driver older than two years before their
-- report: the card, the driver's date and the report's day. The rule of
-- the finding old-display-driver (docs/findings.md).
SELECT file, card_name, CAST(driver_date AS VARCHAR), CAST(CAST(report_time AS DATE) AS VARCHAR)
FROM display_devices
WHERE driver_date + INTERVAL 2 YEAR < CAST(report_time AS DATE)
ORDER BY file, report, device;
