"""The report's schema: it holds as a schema, takes the example the man page shows, and
refuses documents that a script reading reports could not rely on."""
import copy
import json
import unittest

import jsonschema

import report_schema


class ReportSchema(unittest.TestCase):
    def setUp(self):
        self.example = report_schema.load_report(report_schema.EXAMPLE_PATH)

    def test_the_schema_is_a_schema_and_takes_the_example(self):
        jsonschema.Draft202012Validator.check_schema(report_schema.schema())
        self.assertEqual(report_schema.problems(self.example), [])

    def test_documents_a_script_could_not_rely_on_are_refused(self):
        def without(path):
            def damage(d):
                *parents, last = path
                for key in parents:
                    d = d[key]
                del d[last]
            return damage

        def setting(path, value):
            def damage(d):
                *parents, last = path
                for key in parents:
                    d = d[key]
                d[last] = value
            return damage

        cases = [
            ("no exit code", without(["exit_code"])),
            ("no runs", without(["runs"])),
            ("a run without its records", without(["runs", 0, "records_appended"])),
            ("a record without its number", without(["runs", 0, "records_appended", 0, "record"])),
            ("a negative count", setting(["totals", "added"], -1)),
            ("lines not a file line that are no count",
             setting(["runs", 0, "counts", "not_file_lines"], "4")),
            ("a stored name not padded", setting(["runs", 0, "records_appended", 0, "stored_name"],
                                                 "DOOM.ZIP")),
            ("an unknown mode", setting(["inputs", "mode"], "batch")),
            ("a failure without its code", setting(["failure"], {"report": "x"})),
            ("a listing state outside the list", setting(["runs", 0, "listing_state"], "gone")),
            ("an upload date of no generation's form",
             setting(["runs", 0, "records_appended", 0, "upload_date"], "2026-12-23")),
            ("a host generation not known", setting(["host_generation"], "D")),
        ]
        for name, damage in cases:
            with self.subTest(name):
                document = copy.deepcopy(self.example)
                damage(document)
                self.assertNotEqual(report_schema.problems(document), [])

    def test_the_example_is_pure_ascii_json(self):
        with open(report_schema.EXAMPLE_PATH, "rb") as f:
            data = f.read()
        self.assertEqual(json.loads(data.decode("ascii")), self.example)
        self.assertTrue(data.endswith(b"}\n"))


if __name__ == "__main__":
    unittest.main()
