"a" L"b" u8"c" + R"(d)"
