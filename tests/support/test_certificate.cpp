/*
 * Makes a P-256 key and a certificate signed with that same key, then writes the certificate as
 * PEM into a temporary folder of its own. All fields and extensions are set before signing,
 * because the signature covers them. The key stays in memory, and the destructor removes the
 * folder with the PEM file.
 */
#include "support/test_certificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace bvlc::test {

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

// The certificate is passed as both issuer and subject, as fits a self-signed one. X509_add_ext()
// stores a copy, so the extension made here is freed afterwards.
void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    require(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bvlc-cert-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    return pattern;
}

} // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& extraNames)
    : m_key(EVP_EC_gen("P-256")), m_certificate(X509_new()) {
    require(m_key && m_certificate, "key or certificate");
    X509* cert = m_certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past tolerates small clock differences; the end is 24 hours from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_set_pubkey(cert, m_key.get());
    // Clients match the host against these names, with the address as an IP entry; an extra name
    // "a.test" appends ",DNS:a.test".
    std::string altNames = "IP:127.0.0.1,DNS:localhost";
    for (const auto& extra : extraNames) {
        altNames += ",DNS:" + extra;
    }
    addExtension(cert, NID_subject_alt_name, altNames);
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    require(X509_sign(cert, m_key.get(), EVP_sha256()) > 0, "signature");

    m_folder = makeFolder();
    m_pemFile = m_folder / "ca.pem";
    FILE* file = std::fopen(m_pemFile.c_str(), "w");
    require(file != nullptr, "PEM file");
    // The result is checked only after fclose(), so the file is closed even when writing fails.
    const bool written = PEM_write_X509(file, cert) == 1;
    std::fclose(file);
    require(written, "PEM text");
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace bvlc::test
