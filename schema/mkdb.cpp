// Creates a Firebird database file and runs SQL scripts in it, through the Firebird C API
// in embedded mode. Used by the build to make the settings database and the template
// account set from the scripts in this folder.
//
//   lumora-mkdb OUTPUT.mdb SCRIPT.sql [SCRIPT.sql ...]
//
// Scripts are split into statements at the current terminator (";" unless a
// "set term X ;" line changes it), ignoring terminators inside quotes and comments.
// Each statement runs and commits on its own; the first failure removes the file.

#include <ibase.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Joins every message of a Firebird status vector into one text, one message per line.
// fb_interpret moves p through the vector and returns 0 when no message is left, so a vector with
// no messages gives an empty string.
std::string statusText(const ISC_STATUS *status) {
    std::string text;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!text.empty())
            text += '\n';
        text += buffer;
    }
    return text;
}

// Lowercases byte by byte. The cast to unsigned char keeps bytes above 127, such as UTF-8
// sequences, out of tolower's undefined range.
std::string lower(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips spaces, tabs, CR and LF from both ends; text made only of those gives an empty string.
std::string trim(const std::string &s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Splits a script into statements, honouring "set term" and skipping comments and quotes.
std::vector<std::string> splitScript(const std::string &script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        // A "--" comment is copied up to its line break but not including it, so a terminator
        // inside the comment is never matched. The break itself then passes through as an ordinary
        // character.
        if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
            const size_t end = script.find('\n', i);
            const size_t stop = end == std::string::npos ? script.size() : end;
            current += script.substr(i, stop - i);
            i = stop;
            continue;
        }
        if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
            const size_t end = script.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? script.size() : end + 2;
            current += script.substr(i, stop - i);
            i = stop;
            continue;
        }
        // Quoted text is copied whole, and a doubled quote such as 'it''s' does not end it. With
        // an unclosed quote, j stops at script.size() and substr clips the count that runs one
        // past the end.
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < script.size()) {
                if (script[j] == c) {
                    if (j + 1 < script.size() && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.substr(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // The terminator is compared as a whole string. After "set term ^ ;", a ';' inside a
        // procedure body stays in the statement.
        if (script.compare(i, terminator.size(), terminator) == 0) {
            const std::string statement = trim(current);
            current.clear();
            i += terminator.size();
            const std::string low = lower(statement);
            // For "set term ^ ;" the old terminator ends the text, leaving "set term ^". Then
            // substr(8) gives " ^", which trims to "^". The set term line itself is never run.
            if (low.rfind("set term", 0) == 0) {
                terminator = trim(statement.substr(8));
                continue;
            }
            // Two terminators in a row give an empty statement, which is dropped.
            if (!statement.empty())
                statements.push_back(statement);
            continue;
        }
        current += c;
        ++i;
    }
    // Only comments may follow the last terminator.
    std::istringstream rest(current);
    std::string line;
    // A leftover line that is not blank and does not start with "--" ends the program before any
    // statement of this script has run.
    while (std::getline(rest, line)) {
        const std::string t = trim(line);
        if (!t.empty() && t.rfind("--", 0) != 0) {
            std::cerr << "statement without terminator: " << trim(current).substr(0, 200) << '\n';
            std::exit(1);
        }
    }
    return statements;
}

// Runs one statement in its own transaction and commits it, so a later failure does not undo
// earlier statements. On false, status holds the error of the step that failed. The rollback
// reports into a separate array so that error is kept.
bool run(isc_db_handle &db, const std::string &sql, ISC_STATUS *status) {
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr))
        return false;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) {
        ISC_STATUS_ARRAY ignored;
        isc_rollback_transaction(ignored, &tr);
        return false;
    }
    return isc_commit_transaction(status, &tr) == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::cerr << "usage: lumora-mkdb OUTPUT.mdb SCRIPT.sql...\n";
        return 2;
    }
    // Any old file is removed first, because create database does not write over an existing file.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(output.parent_path());
    std::filesystem::remove(output);

    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const std::string create =
        "create database '" + output.string() +
        "' user 'SYSDBA' password 'masterkey' page_size 16384 default character set UTF8";
    // On success db is attached to the new file, and every later statement runs on that handle.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, create.c_str(), SQL_DIALECT_V6, nullptr)) {
        std::cerr << output << ": " << statusText(status) << '\n';
        return 1;
    }
    // Scripts run in the order given. Each is read whole in binary mode, so its line ends reach
    // the splitter unchanged.
    for (int a = 2; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << argv[a] << '\n';
            isc_detach_database(status, &db);
            std::filesystem::remove(output);
            return 1;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        for (const std::string &sql : splitScript(buffer.str())) {
            // The first failing statement stops everything: the statement is printed, the database
            // detached and the file removed, so no half-built database is left.
            if (!run(db, sql, status)) {
                std::cerr << argv[a] << ": " << statusText(status) << "\nin statement:\n" << sql << '\n';
                ISC_STATUS_ARRAY ignored;
                isc_detach_database(ignored, &db);
                std::filesystem::remove(output);
                return 1;
            }
        }
    }
    // A failed detach returns 1 but leaves the file in place.
    if (isc_detach_database(status, &db)) {
        std::cerr << statusText(status) << '\n';
        return 1;
    }
    return 0;
}
