// A small expression evaluator: a tree of nodes behind virtual functions,
// raw pointers owned by their parents, a stack in a vector, and macros
// that take conditions as arguments.
#include <cstdio>
#include <cstring>
#include <vector>

// Gives 0 when the condition holds, so results add up to a count of failures.
#define EXPECT(cond) ((cond) ? 0 : 1)
// Evaluates its argument twice; an argument with a side effect would run it twice.
#define TWICE(x) ((x) + (x))
#define DEPTH_LIMIT 8

class Node
{
public:
    // Virtual because trees are deleted through Node pointers.
    virtual ~Node() {}
    virtual long value() const = 0;
    virtual int depth() const { return 1; }
    virtual void print() const = 0;
};

class Number : public Node
{
public:
    explicit Number(long v) : m_value(v) {}
    long value() const override { return m_value; }
    void print() const override { std::printf("%ld", m_value); }

private:
    long m_value;
};

class Binary : public Node
{
public:
    // Takes ownership of both children. Neither may be null: the methods below call through them
    // unchecked.
    Binary(char op, Node *left, Node *right) : m_op(op), m_left(left), m_right(right) {}
    ~Binary() override
    {
        delete m_left;
        delete m_right;
    }

    long value() const override
    {
        const long a = m_left->value();
        const long b = m_right->value();
        switch (m_op) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
            // A zero divisor gives 0 instead of dividing.
            return b != 0 ? a / b : 0;
        }
        return 0;
    }

    int depth() const override
    {
        const int l = m_left->depth();
        const int r = m_right->depth();
        // A number counts 1, so "34*2-" is 3 deep: the minus, the product and its operands.
        return 1 + (l > r ? l : r);
    }

    void print() const override
    {
        std::printf("(");
        m_left->print();
        std::printf(" %c ", m_op);
        m_right->print();
        std::printf(")");
    }

private:
    char m_op;
    Node *m_left;
    Node *m_right;
};

// Reads postfix text: digits push numbers, operators join the top two.
Node *parse(const char *text)
{
    std::vector<Node *> stack;
    for (const char *p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            // One digit makes one number, so "12" pushes 1 and then 2, not twelve.
            stack.push_back(new Number(*p - '0'));
        } else if (std::strchr("+-*/", *p) && stack.size() >= 2) {
            // The operand pushed last is on top, so the right side comes off first: "93/" means 9
            // / 3.
            Node *right = stack.back();
            stack.pop_back();
            Node *left = stack.back();
            stack.pop_back();
            stack.push_back(new Binary(*p, left, right));
        }
    }
    // Only a single remaining node is a finished tree. Empty text or operands left unjoined give
    // null, and the nodes still on the stack are deleted here because nothing else owns them.
    if (stack.size() != 1) {
        for (Node *node : stack)
            delete node;
        return nullptr;
    }
    return stack.front();
}

int evaluate(const char *text, long expected)
{
    Node *tree = parse(text);
    if (!tree) {
        std::printf("%s: no tree\n", text);
        return 1;
    }
    tree->print();
    const long v = tree->value();
    // True for a lone number, whose depth is 1, and from DEPTH_LIMIT levels up.
    const bool deep = tree->depth() >= DEPTH_LIMIT || !(tree->depth() > 1);
    std::printf(" = %ld depth %d%s\n", v, tree->depth(), deep ? " (flat or deep)" : "");
    const int failed = EXPECT(v == expected && TWICE(v) == 2 * v);
    delete tree;
    return failed;
}

int main()
{
    int failures = 0;
    failures += evaluate("12+", 3);
    failures += evaluate("34*2-", 10);
    failures += evaluate("93/4+", 7);
    failures += evaluate("5", 5);
    // No operator joins the two numbers, so this prints "no tree" and adds 1 to the exit status.
    failures += evaluate("12", 0);
    failures += evaluate("82-3*", 18);
    std::printf("failures %d\n", failures);
    return failures;
}
