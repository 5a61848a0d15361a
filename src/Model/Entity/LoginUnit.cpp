/*
 * Archives the logged-in user field by field and restores it from the same keys. The class name
 * has to be registered with the keyed archive as well, which the constructor sees to and which
 * other code can ask for directly. A new archived field needs a line in both encodeWithCoder and
 * initWithCoder.
 */
#include "Model/Entity/LoginUnit.h"

#include "platform/base/KeyedArchive.h"

#include <mutex>

// Registering here means that the class name is known as soon as any record exists to be archived.
// Code that reads an archive before it has made a record calls registerArchiveClass itself.
LoginUnit::LoginUnit()
{
    registerArchiveClass();
}

void LoginUnit::registerArchiveClass()
{
    // The flag lets one call through, even when several threads make their first record at once.
    // Nothing run inside the lambda may construct a LoginUnit, because the constructor would come
    // back to this same flag and wait on itself.
    static std::once_flag once;
    std::call_once(once, [] { base::KeyedArchive::registerClass<LoginUnit>("LoginUnit"); });
}

// Values are found again by key, so the order of these lines is free, but a renamed key would cut
// off what is already stored under the old one.
void LoginUnit::encodeWithCoder(base::KeyedArchiver& coder) const
{
    coder.encode("username", username);
    coder.encode("nickname", nickname);
    coder.encode("phone", phone);
    coder.encode("uid", uid);
    coder.encode("thirdpart", thirdpart);
    coder.encode("formhash", formhash);
    coder.encode("password", std::string_view()); // never stored, see the header
    coder.encode("groupid", groupid);
    coder.encode("uploadhash", uploadhash);
    coder.encode("rightUntiArray", rightUntiArray);
    coder.encode("auth", auth);
    coder.encode("openid", openid);
    // The key differs from the field name; the reader uses the same spelling, and both have to
    // stay as they are for stored users.
    coder.encode("usernameModified", modify);
    coder.encode("isBindedWithPhone", isBindedWithPhone);
    coder.encode("isBindedWithSina", isBindedWithSina);
    coder.encode("isBindedWithQQ", isBindedWithQQ);
    coder.encode("isBindedWithWX", isBindedWithWX);
    coder.encode("isBindedWithMail", isBindedWithMail);
    coder.encode("vip", vip);
    coder.encode("avatar", avatar);
    // The field is 64 bits wide but the archive holds 32; the values in use, -1, 1 and 2, fit
    // without loss.
    coder.encode("gender", static_cast<int32_t>(gender));
    coder.encode("qqnickname", qqnickname);
    coder.encode("sinanickname", sinanickname);
    coder.encode("wxNickName", wxNickName);
    coder.encode("mailName", mailName);
    coder.encode("integral", integral);
    coder.encode("modifyPasswd", modifyPasswd);
    coder.encode("newpm", newpm);
    coder.encode("city", city);
    coder.encode("realname", realname);
    coder.encode("address", address);
    coder.encode("cardId", cardId);
    coder.encode("birth", birth);
    coder.encode("city_name", city_name);
    coder.encode("county_name", county_name);
    coder.encode("department", department);
    coder.encode("job", job);
    coder.encode("is_subcriber", is_subcriber);
}

// Sets every field, including the two it does not take from the archive, so nothing from an
// earlier use of the object remains.
void LoginUnit::initWithCoder(const base::KeyedUnarchiver& coder)
{
    username = coder.decodeString("username");
    nickname = coder.decodeString("nickname");
    phone = coder.decodeString("phone");
    uid = coder.decodeInt32("uid");
    thirdpart = coder.decodeInt32("thirdpart");
    formhash = coder.decodeString("formhash");
    password.clear(); // an archive written before passwords were left out may still hold one
    groupid = coder.decodeInt32("groupid");
    uploadhash = coder.decodeString("uploadhash");
    // Asks for the base type only, as the field does, so the list is not tied to one element
    // class.
    rightUntiArray = coder.decodeList<base::Coding>("rightUntiArray");
    auth = coder.decodeString("auth");
    openid = coder.decodeString("openid");
    modify = coder.decodeBool("usernameModified");
    isBindedWithPhone = coder.decodeBool("isBindedWithPhone");
    isBindedWithSina = coder.decodeBool("isBindedWithSina");
    isBindedWithQQ = coder.decodeBool("isBindedWithQQ");
    isBindedWithWX = coder.decodeBool("isBindedWithWX");
    isBindedWithMail = coder.decodeBool("isBindedWithMail");
    vip = coder.decodeInt32("vip");
    avatar = coder.decodeString("avatar");
    // Widening keeps the sign: a stored -1 is still -1, meaning not given.
    gender = coder.decodeInt32("gender");
    qqnickname = coder.decodeString("qqnickname");
    sinanickname = coder.decodeString("sinanickname");
    wxNickName = coder.decodeString("wxNickName");
    mailName = coder.decodeString("mailName");
    integral = coder.decodeString("integral");
    modifyPasswd = coder.decodeBool("modifyPasswd");
    newpm = coder.decodeBool("newpm");
    city = coder.decodeString("city");
    realname = coder.decodeString("realname");
    address = coder.decodeString("address");
    cardId = coder.decodeString("cardId");
    birth = coder.decodeString("birth");
    city_name = coder.decodeString("city_name");
    county_name = coder.decodeString("county_name");
    department = coder.decodeString("department");
    job = coder.decodeString("job");
    is_subcriber = coder.decodeBool("is_subcriber");
    // Has no key in the archive, so it is reset by hand.
    readaccess = 0;
}
