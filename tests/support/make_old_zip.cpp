// Writes a ZIP archive whose entries are stored, deflated, shrunk, reduced or imploded by the
// test encoders, for the end-to-end tests and the benchmark.
// Usage: make_old_zip ARCHIVE [WAY NAME FILE]...   (WAY: see oldzip::MakeEntry)
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/old_zip.h"

int main(int argc, char** argv) {
    if (argc < 2 || (argc - 2) % 3 != 0) {
        std::cerr << "usage: make_old_zip ARCHIVE [WAY NAME FILE]...\n";
        return 1;
    }
    std::vector<oldzip::Entry> entries;
    for (int i = 2; i < argc; i += 3) {
        std::ifstream in(argv[i + 2], std::ios::binary);
        if (!in) {
            std::cerr << "make_old_zip: cannot read " << argv[i + 2] << "\n";
            return 1;
        }
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        oldzip::Entry entry;
        if (!oldzip::MakeEntry(argv[i], argv[i + 1], data, entry)) {
            std::cerr << "make_old_zip: no way " << argv[i] << "\n";
            return 1;
        }
        entries.push_back(std::move(entry));
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << oldzip::Archive(entries);
    out.close();
    if (!out) {
        std::cerr << "make_old_zip: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
