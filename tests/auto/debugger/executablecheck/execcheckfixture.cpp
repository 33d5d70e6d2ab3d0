// The program the executable check examines; only its debug information matters.
int main(int argc, char **)
{
    return argc > 1 ? 1 : 0;
}
