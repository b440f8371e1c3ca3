-- What share of the reports is below DirectX 12: of the reports whose
-- version names DirectX, how many are below 12, of how many, and the
-- share in per cent, to one decimal.
SELECT below, reports, round(below * 1000 / reports) / 10 AS percent
FROM (SELECT count(*) FILTER (WHERE directx_version < 12) AS below, count(*) AS reports
      FROM reports
      WHERE directx_version IS NOT NULL);
