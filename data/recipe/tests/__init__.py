"""Unit tests of the recipe: /usr/bin/python3 -m unittest discover -s tests -t . from data/recipe."""
