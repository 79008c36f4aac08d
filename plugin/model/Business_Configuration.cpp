// Reading PluginBusiness.xml into the business object's setup.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "plugin/model/Business.h"
#include "plugin/vq/ImplGlobal.h"

namespace plugin {

namespace {
using Node = rapidxml::xml_node<char>;

// Copying by the stored length gives a string of its own, so the value stays usable after the
// parse buffer in ReadConfiguration is gone.
std::string Text(const rapidxml::xml_attribute<char>* attribute) {
    return std::string(attribute->value(), attribute->value_size());
}

// The length is compared first, so "key" does not match "keys" and memcmp stays within both names.
bool Named(const char* name, size_t size, const char* wanted) {
    return size == std::strlen(wanted) && std::memcmp(name, wanted, size) == 0;
}

// The base applies to the key alone. ReadConfiguration passes 16 for request types and 10 for
// response types, so key="10" becomes 16 in the first table and 10 in the second.
template <class Entry>
void ReadNodes(Node* table, int base, vq::container::map<int64_t, Entry>& into) {
    for (Node* node = table->first_node("node"); node; node = node->next_sibling("node")) {
        Entry entry;
        bool keyed = false;
        for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute()) {
            if (Named(attribute->name(), attribute->name_size(), "key")) {
                // Text without a leading number gives key 0 and still counts as keyed.
                entry.key = std::strtoll(Text(attribute).c_str(), nullptr, base);
                keyed = true;
            } else if (Named(attribute->name(), attribute->name_size(), "value")) {
                entry.value = Text(attribute);
            }
        }
        // NOTE: a node without a key has no entry to be stored under; skipped.
        if (keyed) into.set(entry.key, entry);
    }
}
}  // namespace

// Returns 0 once the setup element was found and walked, otherwise -1. Each -1 is returned before
// the first write to setup, so a failed read leaves the earlier values in place.
int Business::ReadConfiguration() {
    std::string folder = owner ? owner->moduleFolder : "";
    if (folder.empty()) return -1;
    // The name is appended without a separator, so moduleFolder has to end with one.
    std::ifstream file(folder + "PluginBusiness.xml", std::ios::binary);
    if (!file) return -1;
    std::vector<char> text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return -1;
    // rapidxml parses zero-terminated text in place, and its nodes point into this buffer. It must
    // stay writable and must not be resized while the document is in use.
    text.push_back('\0');
    char* start = text.data();
    // The size includes the terminator, so 4 is a byte order mark with nothing after it; start
    // then lands on the terminator.
    if (text.size() >= 4 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) start += 3;
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(start);
    } catch (const rapidxml::parse_error&) {
        // NOTE: a file that is not well-formed counts as a missing one.
        return -1;
    }
    Node* root = document.first_node("setup");
    if (!root) return -1;
    for (Node* business = root->first_node("business"); business; business = business->next_sibling("business")) {
        for (Node* http = business->first_node("interface_http"); http; http = http->next_sibling("interface_http")) {
            for (auto* attribute = http->first_attribute(); attribute; attribute = attribute->next_attribute()) {
                // With several business or interface_http elements the last url and sign win,
                // while their type tables are all read into the same two maps.
                if (Named(attribute->name(), attribute->name_size(), "url")) setup.url = Text(attribute);
                if (Named(attribute->name(), attribute->name_size(), "sign")) setup.signWord = Text(attribute);
            }
            for (Node* table = http->first_node("interface_request_type"); table;
                 table = table->next_sibling("interface_request_type"))
                ReadNodes(table, 16, setup.requestTypes);
            for (Node* table = http->first_node("interface_response_type"); table;
                 table = table->next_sibling("interface_response_type"))
                ReadNodes(table, 10, setup.responseTypes);
        }
    }
    return 0;
}

}  // namespace plugin
