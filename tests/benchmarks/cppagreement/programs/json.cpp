// A settings file read and written through the JSON library Debian ships.
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace settings {

struct Window
{
    std::string title;
    int width = 640;
    int height = 480;
    std::vector<std::string> recent;
};

// The library finds this and from_json by argument-dependent lookup, so both must stay in the
// namespace of Window.
void to_json(nlohmann::json &j, const Window &w)
{
    j = nlohmann::json{{"title", w.title}, {"width", w.width}, {"height", w.height},
                       {"recent", w.recent}};
}

// Only the title is required: at() throws when it is missing, while width and height fall back to
// 640 and 480.
void from_json(const nlohmann::json &j, Window &w)
{
    j.at("title").get_to(w.title);
    w.width = j.value("width", 640);
    w.height = j.value("height", 480);
    // On a const object operator[] can't insert a missing key and mustn't be asked for one, hence
    // the test. Without the key, w.recent stays as it was.
    if (j.contains("recent"))
        w.recent = j["recent"].get<std::vector<std::string>>();
}

} // namespace settings

int main()
{
    nlohmann::json document = nlohmann::json::parse(R"({"title": "main", "width": 800})");
    settings::Window window = document.get<settings::Window>();
    window.recent.push_back("a.cpp");
    nlohmann::json saved = window;
    saved["flags"] = nlohmann::json::array({1, 2, 3});
    // The missing key starts as null and turns into an object when indexed by "nested".
    saved["extra"]["nested"] = true;
    int sum = 0;
    for (auto it = saved.begin(); it != saved.end(); ++it)
        sum += int(it.key().size());
    // Six keys add 32 letters again, and only height and width are numbers, so the sum goes from
    // 32 to 66.
    for (const auto &[key, value] : saved.items())
        sum += int(key.size()) + int(value.is_number());
    const nlohmann::json &flags = saved.at("flags");
    sum += int(flags.size()) + flags.front().get<int>();
    std::map<std::string, int> sizes{{"a", 1}};
    nlohmann::json fromMap(sizes);
    sum += int(fromMap.is_object()) + int(saved.dump(2).size());
    // Runs after the dump(2) above was measured, so that size still includes "extra" while the
    // printed text doesn't.
    if (saved.find("missing") == saved.end())
        saved.erase("extra");
    std::cout << saved.dump() << window.title.size() << sum << '\n';
    return saved.empty() ? 1 : 0;
}
