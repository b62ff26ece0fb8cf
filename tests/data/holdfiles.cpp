// Helper of the data tests: a second process that opens database files and holds them until its
// standard input closes, as a second running instance of the program would.
//
//   lumora-test-holdfiles FILE...     prints "ready" once every file is open
#include "FirebirdConnection.h"
#include "FirebirdError.h"

#include <QString>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char **argv) {
    std::vector<std::unique_ptr<FirebirdConnection>> connections;
    for (int i = 1; i < argc; ++i) {
        auto connection = std::make_unique<FirebirdConnection>();
        try {
            connection->open(QString::fromLocal8Bit(argv[i]));
        } catch (const FirebirdError &e) {
            std::cout << "failed: " << e.message().toStdString() << std::endl;
            return 1;
        }
        connections.push_back(std::move(connection));
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
