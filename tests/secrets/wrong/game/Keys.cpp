#include <string>
// A pasted key.
const std::string kKey = "AIzaSyQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ";
