#pragma once
#include <string>
#include <vector>

namespace App {

// whip --validate [FILE...]: checks the named data files, or every data file under assets/ when none is
// named, prints every error with its place and returns the exit code (1 if any error, else 0).
int Validate(const std::vector<std::string>& files);

}  // namespace App
