#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One comment, with the comment it answers. Made by the comment-page, article and topic parsers,
// each through its own maker below; the makers share the fillers, so every reply spells a
// comment field the same way. A value of the wrong kind leaves its field empty.
class NewsCommentUnit {
public:
    // Comment id: a like names the comment by it, and a reply quotes it.
    std::string sortid;
    int32_t docid { 0 };
    int32_t userid { 0 };
    std::string username;
    // Relative time text ("5分钟前", "MM-dd", ...) of the server's "addtime".
    std::string addtime;
    std::string area;
    std::string content;
    // Like count as text; the comment screens raise it, and set is_support, after a like.
    std::string support;
    // 1 when the reader has liked the comment already.
    int32_t is_support { 0 };
    int32_t reply { 0 };
    std::string avatar;
    // "status" as the article carries its hot comments.
    int32_t status { 0 };
    // "status" as a comment page carries it: 2 marks a hot comment.
    int64_t commentStatus { 0 };
    // The quoted comment; pre_comment_uid is empty when there is none.
    std::string pre_comment_uid;
    std::string pre_comment_uname;
    std::string pre_comment_ucontent;
    // The chain of earlier comments quoted by this one, in reply order; each holds only sortid,
    // userid, content and username.
    std::vector<std::shared_ptr<NewsCommentUnit>> prePosts;
    // Screen state: the long text, and the quoted chain, are shown whole.
    bool isOpen { false };
    bool isFloorOpen { false };

    // A comment of a comment page: the common fields, is_support, commentStatus, the quoted
    // comment and the chain of "pre_posts" (only when it is a non-empty array).
    static std::shared_ptr<NewsCommentUnit> fromPageJson(const nlohmann::json& item);
    // A hot comment under an article: the common fields and status.
    static std::shared_ptr<NewsCommentUnit> fromArticleJson(const nlohmann::json& item);
    // A comment in a topic block: the common fields, is_support and the quoted comment.
    static std::shared_ptr<NewsCommentUnit> fromTopicJson(const nlohmann::json& item);
    // One entry of "pre_posts": sortid from "id", userid, content and username.
    static std::shared_ptr<NewsCommentUnit> prePostFromJson(const nlohmann::json& item);

    // sortid ("id"), docid, userid, username, addtime, area, content, support, reply and avatar.
    void fillCommentFields(const nlohmann::json& item);
    // The three pre_comment_ fields from "pre_comment" when it is an object; otherwise nothing.
    void fillQuotedComment(const nlohmann::json& item);

    // The relative time text of a "yyyy-MM-dd HH:mm:ss" time; empty when it is not one.
    static std::string relativeTime(const std::string& serverTime);

    bool operator==(const NewsCommentUnit&) const = default;
};
