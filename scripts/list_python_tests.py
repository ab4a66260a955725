"""Lists the test cases of Python test modules as ctest runs them, one id a line: each test
method on its own (`module.Class.test_name`), but a class that sets itself up once for all
its tests (setUpClass) as a whole (`module.Class`), and a module that sets itself up once
(setUpModule) as a whole (`module`), so that nothing set up once is set up again per case.

  list_python_tests.py MODULE...  (run in the modules' directory, with their imports on the path)

A module that cannot be loaded is listed as `module` alone, so that it runs whole and its
error shows as a failing test."""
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


def cases_of(module_name):
    try:
        module = __import__(module_name)
    except Exception:  # noqa: BLE001 - any error of the module is its test's to show
        return [module_name]
    if hasattr(module, "setUpModule") or hasattr(module, "tearDownModule"):
        return [module_name]
    listed = []
    for case in cases(unittest.defaultTestLoader.loadTestsFromModule(module)):
        if isinstance(case, unittest.loader._FailedTest):
            return [module_name]
        cls = type(case)
        name = f"{module_name}.{cls.__qualname__}"
        if not sets_up_once(cls):
            name += "." + case._testMethodName
        if name not in listed:
            listed.append(name)
    return listed


def main(module_names):
    sys.path.insert(0, os.getcwd())  # the modules' directory, as `python3 -m unittest` has it
    for module_name in module_names:
        for name in cases_of(module_name):
            print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
