// Sets environment variables for one test and puts the old values back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Each change first records the variable's present state in a list, which the destructor plays
// back, so the object must outlive the code meant to see the changes.
class EnvironmentOverride {
public:
    EnvironmentOverride() = default;
    ~EnvironmentOverride()
    {
        // Newest first, so a variable changed twice ends at its oldest value: starting at 1, set
        // to 2 and then 3, it goes back to 2, then 1.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name)
    {
        remember(name);
        unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        const char* old = std::getenv(name.c_str());
        // nullopt marks a variable that was not set, as distinct from one set to an empty string.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace test
