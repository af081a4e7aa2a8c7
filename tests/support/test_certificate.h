#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bvlc::test {

// A self-signed certificate made at test time for 127.0.0.1, localhost and any extra names, with
// its PEM text in a temporary file for clients to trust (CURL_CA_BUNDLE or a CA path).
class TestCertificate {
public:
    explicit TestCertificate(const std::vector<std::string>& extraNames = {});
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate() const { return m_certificate.get(); }
    EVP_PKEY* key() const { return m_key.get(); }
    const std::filesystem::path& pemFile() const { return m_pemFile; }

private:
    struct X509Free {
        void operator()(X509* c) const { X509_free(c); }
    };
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
    std::unique_ptr<X509, X509Free> m_certificate;
    std::filesystem::path m_folder;
    std::filesystem::path m_pemFile;
};

} // namespace bvlc::test
