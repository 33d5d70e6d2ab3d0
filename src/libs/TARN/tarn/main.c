/* The stand-alone Tarn interpreter: Lua with the engine's library, the
   built-in definitions always taken from the embedded text. */

#include <TARN/tnlib.h>
#include <TARN/tnparser.h>

int main(int argc, char **argv)
{
    tn_setBuiltinsSource(tn_builtinsSource, tn_builtinsSourceLength);
    return tn_luaMain(argc, argv);
}
