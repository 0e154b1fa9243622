#include "gridref/GridDatum.h"

#include <QLibrary>

#include <proj.h>

#include <cmath>
#include <type_traits>

namespace mera {

namespace {

// PROJ is loaded by name on the first conversion, not linked: it brings the plain SQLite library, whose
// names would otherwise be the process's and stand in for SQLCipher's own when the database opens; and the
// program starts without it.
struct ProjApi {
    decltype(&proj_context_create) context_create = nullptr;
    decltype(&proj_context_destroy) context_destroy = nullptr;
    decltype(&proj_log_level) log_level = nullptr;
    decltype(&proj_context_set_enable_network) set_enable_network = nullptr;
    decltype(&proj_context_errno) context_errno = nullptr;
    decltype(&proj_context_errno_string) errno_string = nullptr;
    decltype(&proj_create) create = nullptr;
    decltype(&proj_destroy) destroy = nullptr;
    decltype(&proj_get_name) get_name = nullptr;
    decltype(&proj_coordoperation_get_accuracy) get_accuracy = nullptr;
    decltype(&proj_coordoperation_is_instantiable) is_instantiable = nullptr;
    decltype(&proj_create_operation_factory_context) create_factory = nullptr;
    decltype(&proj_operation_factory_context_destroy) destroy_factory = nullptr;
    decltype(&proj_operation_factory_context_set_area_of_interest) set_area_of_interest = nullptr;
    decltype(&proj_operation_factory_context_set_spatial_criterion) set_spatial_criterion = nullptr;
    decltype(&proj_operation_factory_context_set_grid_availability_use) set_grid_availability_use = nullptr;
    decltype(&proj_create_operations) create_operations = nullptr;
    decltype(&proj_list_get_count) list_get_count = nullptr;
    decltype(&proj_list_get) list_get = nullptr;
    decltype(&proj_list_destroy) list_destroy = nullptr;
    decltype(&proj_trans) trans = nullptr;
    QString loadError;

    ProjApi()
    {
        QLibrary library(QStringLiteral(MERA_PROJ_LIBRARY));
        if (!library.load()) {
            loadError = library.errorString();
            return;
        }
        const auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function && loadError.isEmpty())
                loadError = QStringLiteral("%1 lacks %2").arg(library.fileName(), QLatin1String(name));
        };
        resolve(context_create, "proj_context_create");
        resolve(context_destroy, "proj_context_destroy");
        resolve(log_level, "proj_log_level");
        resolve(set_enable_network, "proj_context_set_enable_network");
        resolve(context_errno, "proj_context_errno");
        resolve(errno_string, "proj_context_errno_string");
        resolve(create, "proj_create");
        resolve(destroy, "proj_destroy");
        resolve(get_name, "proj_get_name");
        resolve(get_accuracy, "proj_coordoperation_get_accuracy");
        resolve(is_instantiable, "proj_coordoperation_is_instantiable");
        resolve(create_factory, "proj_create_operation_factory_context");
        resolve(destroy_factory, "proj_operation_factory_context_destroy");
        resolve(set_area_of_interest, "proj_operation_factory_context_set_area_of_interest");
        resolve(set_spatial_criterion, "proj_operation_factory_context_set_spatial_criterion");
        resolve(set_grid_availability_use, "proj_operation_factory_context_set_grid_availability_use");
        resolve(create_operations, "proj_create_operations");
        resolve(list_get_count, "proj_list_get_count");
        resolve(list_get, "proj_list_get");
        resolve(list_destroy, "proj_list_destroy");
        resolve(trans, "proj_trans");
    }
    bool loaded() const { return loadError.isEmpty(); }
};

// Loaded once, on first use from any thread; the library stays loaded until the program ends.
const ProjApi& proj()
{
    static const ProjApi api;
    return api;
}

// PROJ objects are not shared between threads, so each thread builds its own on first use.
class Transform {
public:
    Transform()
        : m_api(proj())
    {
        if (!m_api.loaded()) {
            m_info.name = m_api.loadError;
            return;
        }
        m_context = m_api.context_create();
        m_api.log_level(m_context, PJ_LOG_NONE);
        // A reference must never reach the internet, whatever PROJ_NETWORK says.
        m_api.set_enable_network(m_context, 0);
        m_operation = bestOperation();
        if (!m_operation) {
            const int error = m_api.context_errno(m_context);
            m_info.name = error ? QString::fromUtf8(m_api.errno_string(m_context, error))
                                : QStringLiteral("no transformation from OSGB36 to WGS84 found");
            return;
        }
        m_info.available = true;
        m_info.name = QString::fromUtf8(m_api.get_name(m_operation));
        m_info.accuracyMetres = m_api.get_accuracy(m_context, m_operation);
    }
    ~Transform()
    {
        if (!m_api.loaded())
            return;
        m_api.destroy(m_operation);
        m_api.context_destroy(m_context);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    const DatumChange& info() const { return m_info; }

    std::optional<LatLon> convert(GridPoint point) const
    {
        if (!m_operation)
            return std::nullopt;
        // EPSG:27700 takes easting, northing; EPSG:4326 gives latitude, longitude.
        PJ_COORD in{};
        in.v[0] = point.easting;
        in.v[1] = point.northing;
        const PJ_COORD out = m_api.trans(m_operation, PJ_FWD, in);
        if (!std::isfinite(out.v[0]) || !std::isfinite(out.v[1]))
            return std::nullopt;
        return LatLon{out.v[0], out.v[1]};
    }

private:
    // The operation PROJ ranks first for the recording area among those it can run here: what cs2cs
    // would use there, chosen once so that no conversion pays for the choice.
    PJ* bestOperation() const
    {
        PJ* source = m_api.create(m_context, "EPSG:27700");
        PJ* target = m_api.create(m_context, "EPSG:4326");
        PJ_OPERATION_FACTORY_CONTEXT* factory = m_api.create_factory(m_context, nullptr);
        PJ* chosen = nullptr;
        if (source && target && factory) {
            m_api.set_area_of_interest(m_context, factory, -2.5, 51.6, 0.5, 53.7);
            m_api.set_spatial_criterion(m_context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
            m_api.set_grid_availability_use(m_context, factory,
                                            PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID);
            if (PJ_OBJ_LIST* operations = m_api.create_operations(m_context, source, target, factory)) {
                const int count = m_api.list_get_count(operations);
                for (int i = 0; i < count && !chosen; ++i) {
                    PJ* candidate = m_api.list_get(m_context, operations, i);
                    if (candidate && m_api.is_instantiable(m_context, candidate))
                        chosen = candidate;
                    else
                        m_api.destroy(candidate);
                }
                m_api.list_destroy(operations);
            }
        }
        m_api.destroy_factory(factory);
        m_api.destroy(target);
        m_api.destroy(source);
        return chosen;
    }

    const ProjApi& m_api;
    PJ_CONTEXT* m_context = nullptr;
    PJ* m_operation = nullptr;
    DatumChange m_info;
};

const Transform& transform()
{
    thread_local const Transform instance;
    return instance;
}

} // namespace

const DatumChange& datumChange()
{
    return transform().info();
}

std::optional<LatLon> nationalGridToWgs84(GridPoint point)
{
    return transform().convert(point);
}

} // namespace mera
