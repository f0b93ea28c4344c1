"""The text of a file as the save layer left it, for the save layer's tests."""


def content(path):
    """The file's text, line ends as they are, or None when there is no file."""
    try:
        with open(path, newline="") as file:
            return file.read()
    except FileNotFoundError:
        return None
