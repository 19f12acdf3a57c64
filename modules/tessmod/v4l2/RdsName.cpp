#include "RdsName.h"

#include <libv4l2rds.h>

#include <cstring>
#include <iterator>

RdsName::RdsName() : m_decoder(v4l2_rds_create(false)) {}

RdsName::~RdsName()
{
    if (m_decoder)
        v4l2_rds_destroy(m_decoder);
}

void RdsName::Add(const v4l2_rds_data& block)
{
    if (!m_decoder)
        return;
    const std::optional<RdsGroupFilter::Group> group = m_groups.Add(block);
    if (!group)
        return;
    for (v4l2_rds_data copy : *group)
        v4l2_rds_add(m_decoder, &copy);
}

void RdsName::Reset()
{
    m_groups.Reset();
    if (m_decoder)
        v4l2_rds_reset(m_decoder, true);
}

std::string RdsName::Text() const
{
    if (!m_decoder || !(m_decoder->valid_fields & V4L2_RDS_PS))
        return {};
    const auto* name = reinterpret_cast<const char*>(m_decoder->ps);
    std::string text(name, strnlen(name, sizeof m_decoder->ps - 1));
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e)
            c = '?';
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

unsigned RdsName::GroupsDecoded(int type) const
{
    if (!m_decoder || type < 0 || type >= static_cast<int>(std::size(m_decoder->rds_statistics.group_type_cnt)))
        return 0;
    return m_decoder->rds_statistics.group_type_cnt[type];
}
