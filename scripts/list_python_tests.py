"""Lists the test cases of a Python test module as ctest runs them, one id a line: each test
method on its own (`module.Class.test_name`), but a class that sets itself up once for all
its tests (setUpClass) as a whole (`module.Class`), and a module that sets itself up once
(setUpModule) as a whole (`module`), so that nothing set up once is set up again per case.

  list_python_tests.py MODULE     (run in the module's directory, with its imports on the path)

Exits non-zero when the module cannot be loaded; the caller then runs the module whole, so
that the error shows as a failing test."""
import os
import sys
import unittest


def sets_up_once(cls):
    """True when the class, or a base of it below unittest.TestCase, sets up once per class."""
    for klass in cls.__mro__:
        if klass in (unittest.TestCase, object):
            continue
        if "setUpClass" in vars(klass) or "tearDownClass" in vars(klass):
            return True
    return False


def cases(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from cases(item)
        else:
            yield item


def main(module_name):
    sys.path.insert(0, os.getcwd())  # the module's directory, as `python3 -m unittest` has it
    module = __import__(module_name)
    if hasattr(module, "setUpModule") or hasattr(module, "tearDownModule"):
        print(module_name)
        return 0
    listed = []
    for case in cases(unittest.defaultTestLoader.loadTestsFromModule(module)):
        if isinstance(case, unittest.loader._FailedTest):
            return 1
        cls = type(case)
        name = f"{module_name}.{cls.__qualname__}"
        if not sets_up_once(cls):
            name += "." + case._testMethodName
        if name not in listed:
            listed.append(name)
    print("\n".join(listed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
