// kinds: ExtractFunction ExtractLiteralAsParameter AssignToLocalVariable
int scale(int value);

class Area
{
public:
    int compute(int width, int height) const;
};

int Area::compute(int width, int height) const
{
    int area = width * height;
    // For 3 by 4 the area goes from 12 to 24.
    area += 12;
    scale(area);
    return area;
}

int area(int side)
{
    int result = side * side;
    // A side of 5 gives 25, then 22.
    result -= 3;
    scale(result);
    return result;
}
