// kinds: MoveFuncDefOutside MoveAllFuncDefOutside MoveFuncDefToDecl MoveDeclarationOutOfIf MoveDeclarationOutOfWhile
struct Shape
{
    virtual ~Shape() = default;
    int sides() const { return m_sides; }
    void setSides(int sides) { m_sides = sides; }
    int twice() const;

private:
    int m_sides = 0;
};

int Shape::twice() const
{
    return 2 * m_sides;
}

Shape *make(int sides);

int total(int limit)
{
    int sum = 0;
    // A null result skips the addition, and shape is visible only inside this statement.
    if (Shape *shape = make(limit))
        sum += shape->sides();
    int i = 0;
    // Passes i before raising it: with limit 2 and no null result, make gets 0, 1 and 2, then the
    // break ends the loop.
    while (Shape *next = make(i++)) {
        sum += next->twice();
        if (i > limit)
            break;
    }
    return sum;
}
