"""The installed package's metadata: the project's version, and its licence named and carried. Run
against an installed package (scripts/test.d/15-python.sh, from the source distribution); skipped
where the module is used in place."""

import importlib.metadata
import os

import pytest

import ecc200


def installed_distribution():
    try:
        dist = importlib.metadata.distribution("ecc200")
    except importlib.metadata.PackageNotFoundError:
        return None
    init = str(dist.locate_file("ecc200/__init__.py"))
    return dist if os.path.exists(init) and os.path.samefile(init, ecc200.__file__) else None


@pytest.fixture(name="dist")
def fixture_dist():
    dist = installed_distribution()
    if dist is None:
        pytest.skip("ecc200 is not installed as a distribution here")
    return dist


def test_version_is_the_projects(dist):
    assert dist.version == ecc200.__version__


def test_licence_is_named_and_carried(dist):
    assert dist.metadata["License"] == "Apache-2.0"
    assert "License :: OSI Approved :: Apache Software License" in dist.metadata.get_all("Classifier")
    assert {"LICENSE", "NOTICE"} <= {file.name for file in dist.files}
