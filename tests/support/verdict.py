"""The ending of a test script that gathers its problems as it goes."""


def verdict(problems):
    """Prints each problem, then how many there were; the script's exit status for them."""
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problems")
    return 1 if problems else 0
