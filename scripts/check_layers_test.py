#!/usr/bin/env python3
"""The layer check finds an upward include, allows a downward one, and passes this tree."""
import os
import tempfile
import unittest

import check_layers

HERE = os.path.dirname(os.path.abspath(__file__))


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = tempfile.mkdtemp()
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    def test_upward_include_is_found(self):
        root = self.tree({"src/upload/a.cc": '#include "control/driver.h"\n'})
        self.assertEqual(check_layers.problems_in(root),
                         ["src/upload/a.cc includes from control/, which upload/ may not include"])

    def test_sideways_include_is_found(self):
        root = self.tree({"src/actlog/a.h": '#  include "bbsdata/records.h"\n'})
        self.assertEqual(len(check_layers.problems_in(root)), 1)

    def test_downward_and_own_includes_pass(self):
        root = self.tree({"src/control/a.cc": '#include "upload/x.h"\n#include "control/y.h"\n',
                          "src/upload/a_test.cc": '#include "support/fixed_clock.h"\n'})
        self.assertEqual(check_layers.problems_in(root), [])

    def test_test_doubles_only_in_tests(self):
        root = self.tree({"src/upload/a.cc": '#include "support/fixed_clock.h"\n'})
        self.assertEqual(len(check_layers.problems_in(root)), 1)

    def test_a_folder_in_no_layer_is_found(self):
        root = self.tree({"src/newthing/a.cc": "\n"})
        self.assertEqual(check_layers.problems_in(root),
                         ["src/newthing/ is in no layer: place it in scripts/check_layers.py"])

    def test_this_tree_has_no_upward_include(self):
        self.assertEqual(check_layers.problems_in(os.path.join(HERE, "..")), [])


if __name__ == "__main__":
    unittest.main()
