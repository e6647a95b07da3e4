"""Reads an SVG file with Python's XML parser and prints what the tests check as JSON: the root's
attributes, every path (its points per run, colours and clip) and every text."""
import json
import re
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"


def runs(data):
    """The points of each run of a path made of M and L commands."""
    found = []
    for command, numbers in re.findall(r"([MLZ])([^MLZ]*)", data):
        values = [float(v) for v in numbers.split()]
        if command == "M":
            found.append([])
        if command in "ML":
            if len(values) != 2:
                raise ValueError("a point must have two coordinates: " + numbers)
            found[-1].append(values)
    return found


def main(path):
    root = ElementTree.parse(path).getroot()
    if root.tag != SVG + "svg":
        raise ValueError("not an SVG document: " + root.tag)
    paths = []
    for element in root.iter(SVG + "path"):
        paths.append({
            "runs": [len(run) for run in runs(element.get("d", ""))],
            "stroke": element.get("stroke"),
            "fill": element.get("fill"),
            "clip": element.get("clip-path"),
        })
    texts = [element.text or "" for element in root.iter(SVG + "text")]
    clips = [element.get("id") for element in root.iter(SVG + "clipPath")]
    print(json.dumps({
        "version": root.get("version"),
        "width": root.get("width"),
        "height": root.get("height"),
        "paths": paths,
        "texts": texts,
        "clips": clips,
    }))


if __name__ == "__main__":
    main(sys.argv[1])
