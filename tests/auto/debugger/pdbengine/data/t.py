import json


def add(a, b):
    total = a + b
    return total


class Box:
    pass


box = Box()
box.v = 1
x = 1
for i in range(5):
    x = add(x, i)
print("done", x, box.v)
