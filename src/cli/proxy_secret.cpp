#include "cli/proxy_secret.h"

#include "core/settings/proxy_setting.h"

#include <libsecret/secret.h>

namespace bvlc::cli {

namespace {

// QtKeychain's schema: its "user" attribute holds the key, "server" the service.
SecretSchema qtKeychainSchema() {
    SecretSchema schema{};
    schema.name = "org.qt.keychain";
    schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    schema.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[2] = {"type", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

} // namespace

SecretLookup lookUpProxyPassword() {
    const SecretSchema schema = qtKeychainSchema();
    const std::string key(ProxySecretKey);
    const std::string service(ProxySecretService);
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(&schema, nullptr, &error, "user", key.c_str(), "server",
                                                  service.c_str(), nullptr);
    if (error != nullptr) {
        SecretLookup failed{std::nullopt, std::string("the secret store cannot be read: ") + error->message};
        g_error_free(error);
        return failed;
    }
    if (password == nullptr)
        return {std::nullopt, "the secret store keeps no proxy password"};
    SecretLookup found{std::string(password), std::nullopt};
    secret_password_free(password); // wipes it
    return found;
}

} // namespace bvlc::cli
