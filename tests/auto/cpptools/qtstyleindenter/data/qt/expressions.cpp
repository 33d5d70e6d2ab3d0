/* A block comment
spanning lines
*/
void run()
{
    // The second line aligns with alpha at column 22; gamma follows a bare open parenthesis, so it
    // goes to column 16, where the initializer starts.
    int total = first(alpha,
                      beta) + second(
                gamma);
    std::cout << "a"
              << "b";
    const char *text = "one"
                       "two";
    int choice = ready ? left
                       : right;
    int values[] = {
        1, 2,
        3
    };
    auto f = [](int x) {
        return x * 2;
    };
    if (alpha && beta
            && gamma) {
        call();
    }
    // trailing comment
}
