// kinds: ConvertNumericLiteral
// Converting a literal in a macro's argument once changed the text the
// macro made of it.
#define CHECKED(x) ((x) + sizeof(#x))

unsigned long sizes(unsigned long n)
{
    return CHECKED(n != 255) + 0x10 + n;
}
