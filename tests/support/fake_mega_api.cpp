#include "support/fake_mega_api.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

namespace {

std::vector<std::uint8_t> encrypt(const EVP_CIPHER* cipher, const MegaKey16& key,
                                  std::vector<std::uint8_t> plain) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    const std::array<std::uint8_t, 16> zero{};
    std::vector<std::uint8_t> out(plain.size() + 16);
    int written = 0;
    int last = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), cipher, nullptr, key.data(), zero.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw std::runtime_error("OpenSSL could not encrypt");
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

std::string base64UrlEncode(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        buffer = (buffer << 8) | bytes[i];
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += Alphabet[(buffer >> bits) & 63];
        }
    }
    if (bits > 0)
        text += Alphabet[(buffer << (6 - bits)) & 63];
    return text;
}

MegaKey16 foldFileKey(const MegaKey32& fileKey) {
    MegaKey16 key{};
    for (std::size_t word = 0; word < 4; ++word) {
        // Word by word, big-endian, as MEGA's clients do it.
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            a = (a << 8) | fileKey[word * 4 + i];
            b = (b << 8) | fileKey[16 + word * 4 + i];
        }
        const std::uint32_t folded = a ^ b;
        for (std::size_t i = 0; i < 4; ++i)
            key[word * 4 + i] = static_cast<std::uint8_t>(folded >> (24 - 8 * i));
    }
    return key;
}

std::string encryptAttributes(std::string_view attributesJson, const MegaKey16& key) {
    std::vector<std::uint8_t> plain{'M', 'E', 'G', 'A'};
    plain.insert(plain.end(), attributesJson.begin(), attributesJson.end());
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    const std::vector<std::uint8_t> cipher = encrypt(EVP_aes_128_cbc(), key, std::move(plain));
    return base64UrlEncode(cipher.data(), cipher.size());
}

std::string encryptNodeKey(const std::uint8_t* key, std::size_t size, const MegaKey16& folderKey) {
    const std::vector<std::uint8_t> cipher = encrypt(EVP_aes_128_ecb(), folderKey, {key, key + size});
    return base64UrlEncode(cipher.data(), cipher.size());
}

FakeMegaApi::FakeMegaApi(const TestCertificate& certificate) : m_server(certificate) {
    m_server.server().Post("/cs", [this](const httplib::Request& request, httplib::Response& response) {
        if (m_delay > std::chrono::milliseconds::zero())
            m_server.hold(m_delay);
        std::string failure;
        std::string answer;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_failures.empty()) {
                failure = m_failures.front();
                m_failures.pop_front();
            }
        }
        if (request.has_param("n")) {
            const std::string folder = request.get_param_value("n");
            const std::lock_guard lock(m_mutex);
            m_requests.push_back({"folder:" + folder});
            const auto found = m_folders.find(folder);
            answer = found == m_folders.end() ? "[-9]" : found->second;
        } else {
            answer = answerFiles(request.body);
        }
        if (failure.starts_with("HTTP ")) {
            response.status = std::stoi(failure.substr(5));
            response.set_content("[-9]", "application/json");
            return;
        }
        response.set_content(failure.empty() ? answer : failure, "application/json");
    });
    m_server.sendAnswersAtOnce();
    m_server.start();
}

FakeMegaApi::~FakeMegaApi() = default;

std::string FakeMegaApi::answerFiles(const std::string& body) {
    const auto commands = nlohmann::json::parse(body, nullptr, false);
    std::vector<std::string> ids;
    bool wellFormed = commands.is_array() && !commands.empty();
    if (wellFormed) {
        for (const auto& command : commands) {
            if (!command.is_object() || command.value("a", "") != "g" || !command.contains("p") ||
                !command["p"].is_string()) {
                wellFormed = false;
                break;
            }
            ids.push_back(command["p"].get<std::string>());
        }
    }
    const std::lock_guard lock(m_mutex);
    if (!wellFormed) {
        m_malformed.push_back(body);
        return "-2";
    }
    m_requests.push_back(ids);
    std::string answer = "[";
    for (const std::string& id : ids) {
        if (answer.size() > 1)
            answer += ',';
        const auto found = m_files.find(id);
        answer += found == m_files.end() ? "-9" : found->second;
    }
    return answer + "]";
}

void FakeMegaApi::setFile(const std::string& id, std::string element) {
    const std::lock_guard lock(m_mutex);
    m_files[id] = std::move(element);
}

void FakeMegaApi::setLiveFile(const std::string& id, std::int64_t size, std::string attributes) {
    nlohmann::json element{
        {"s", size}, {"at", std::move(attributes)}, {"g", "https://gfs1.userstorage.mega.test/dl/" + id}};
    setFile(id, element.dump());
}

void FakeMegaApi::setFolder(const std::string& id, std::string listing) {
    const std::lock_guard lock(m_mutex);
    m_folders[id] = std::move(listing);
}

void FakeMegaApi::failNext(std::vector<std::string> answers) {
    const std::lock_guard lock(m_mutex);
    m_failures.insert(m_failures.end(), answers.begin(), answers.end());
}

std::vector<std::vector<std::string>> FakeMegaApi::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<std::string> FakeMegaApi::malformedBodies() const {
    const std::lock_guard lock(m_mutex);
    return m_malformed;
}

} // namespace bvlc::test
