#pragma once
// The account-service web pages the frame opens in its web window.
#include <string>
#include <string_view>

// server.ini [PASSWD SERVER] AccountWebHost: host and port of the pages; empty when unset.
std::string AccountWebHost();
// The user-centre page "/pc_center" for the account's id, which is
// percent-encoded; empty without a host.
std::string UserCentreAddress(std::string_view host, std::string_view userId);
