"""Unit tests of the recipe.

From data/recipe: /usr/bin/python3 -m unittest discover -s tests -t .
"""
