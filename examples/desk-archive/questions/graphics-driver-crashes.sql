-- Which crashes fall in a graphics driver's module (a module whose name
-- starts as NVIDIA's, Intel's or AMD's drivers' do), and which machines'
-- graphics card stopped answering (LiveKernelEvent 141 or 117): the event,
-- its P1 and the module. By the language-free keys, in every language.
SELECT file, event, p[1], coalesce(module, '')
FROM error_reports
WHERE regexp_matches(coalesce(module, ''), '^(nv|ig|ati|amd)', 'i')
   OR (event = 'LiveKernelEvent' AND p[1] IN ('141', '117'))
ORDER BY file, report, record;
