// kinds: AssignToLocalVariable
// Add Include once offered to include the file itself for the name a
// "using" alias declares, the class of that name being in the file.
namespace Utils {
struct Key
{
    int id = 0;
};
} // namespace Utils

using Key = Utils::Key;

Key make();

void use()
{
    make();
}
