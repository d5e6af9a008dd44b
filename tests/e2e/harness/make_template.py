"""Creates the template Wine prefix that every session copies, or keeps the
one there when the same Wine made it by the same recipe.

  python3 -m harness.make_template DIR      (from tests/e2e)
"""

import os
import sys

from .prefix import make_template

if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    make_template(os.path.abspath(sys.argv[1]))
