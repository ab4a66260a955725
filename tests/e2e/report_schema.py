"""Checks a --report document against doc/loftwick-report.schema.json (Debian's
python3-jsonschema)."""
import json
import os

import jsonschema

DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "doc")
SCHEMA_PATH = os.path.join(DOC, "loftwick-report.schema.json")
EXAMPLE_PATH = os.path.join(DOC, "loftwick-report.example.json")


def schema():
    with open(SCHEMA_PATH, encoding="utf-8") as f:
        return json.load(f)


def problems(document):
    """Every place where the document breaks the schema, as texts; none when it is valid."""
    validator = jsonschema.Draft202012Validator(schema())
    return ["%s: %s" % ("/".join(str(p) for p in error.absolute_path), error.message)
            for error in validator.iter_errors(document)]


def load_report(path):
    """The report at `path`, parsed; its bytes must be ASCII."""
    with open(path, "rb") as f:
        data = f.read()
    data.decode("ascii")
    return json.loads(data)
