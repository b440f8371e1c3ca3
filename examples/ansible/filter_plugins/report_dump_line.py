# report-dump's line as the gathering reads it (dxdiag-check-line.j2): one
# JSON object, or nothing. Jinja's from_json stops the whole template on
# text that is not JSON, and takes a line that holds more than one value
# apart from its first only by failing; this filter never fails, so that a
# machine whose line is not one object gets a line of its own that says so,
# and no other machine's line is touched.
import json


def _refuse_constant(name):
    # NaN and Infinity are Python's, not JSON's.
    raise ValueError("not JSON: " + name)


def report_dump_object(text):
    """The object that `text` holds, alone but for white space; None for
    anything else: no JSON, two values, an array, a string."""
    try:
        value = json.loads(text, parse_constant=_refuse_constant)
    except (TypeError, ValueError, RecursionError):
        return None
    return value if isinstance(value, dict) else None


class FilterModule:
    def filters(self):
        return {"report_dump_object": report_dump_object}
